-- A floor in the client window: one quad per tile, smaller quads for traps, items and enemies,
-- written in one call per buffer through the graphics C interface. The draw queue keeps both
-- buffers from frame to frame; a new floor only rewrites their vertices.
-- When "dungeon.screenshot" names a file, the tick after the first floor was drawn takes a
-- screenshot into it and the next one exits.
-- Returns nil without graphics (the dedicated server), else {show = function(floor), tick = function()}.
if not bridge.gfx then return nil end

local ffi = require("ffi")
-- The declarations: the headers in the game's api/ folder ("qor.game.assets.scripts.ffiApiPath").
ffi.cdef(bridge.script.getFFIHeader())
local C = ffi.C
local gfx = bridge.gfx.getID()
local width, height = bridge.config.getFloat("qor.game.size[0]"), bridge.config.getFloat("qor.game.size[1]")

local colors = {
    background = {16, 16, 24},
    floor = {92, 84, 72},
    stairs = {230, 200, 60},
    water = {40, 90, 200},
    hot = {220, 100, 30},
    ice = {150, 220, 240},
    wall = {60, 60, 70},
    door = {140, 90, 40},
    border = {30, 30, 36},
    trap = {200, 60, 200},
    item = {240, 240, 120},
    enemy = {220, 40, 40},
}
local stairs = {[2] = true, [6] = true, [9] = true, [15] = true, [16] = true}
local doors = {[103] = true, [106] = true, [111] = true, [118] = true}

local function tileColor(type)
    if stairs[type] then return colors.stairs end
    if type == 4 or type == 5 then return colors.water end
    if type == 10 or type == 18 then return colors.hot end
    if type == 11 then return colors.ice end
    if type < 100 then return colors.floor end
    if doors[type] then return colors.door end
    if type == 102 then return colors.border end
    return colors.wall
end

-- Appends the two triangles of a rectangle to a vertex list.
local corners = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}
local function addQuad(list, x, y, w, h, color)
    for _, corner in ipairs(corners) do
        list[#list + 1] = {x + corner[1] * w, y + corner[2] * h, color}
    end
end

-- Replaces the buffer's vertices with the list, in one write.
local function fill(buffer, list)
    C.qorC_gfx_clearVertexBuffer(gfx, buffer)
    if #list == 0 then return end
    local vertices = ffi.new("qorC_gfx_vertex_t[?]", #list)
    for i, vertex in ipairs(list) do
        local v = vertices[i - 1]
        v.x, v.y = vertex[1], vertex[2]
        v.r, v.g, v.b, v.a = vertex[3][1], vertex[3][2], vertex[3][3], 255
    end
    C.qorC_gfx_writeVertices(gfx, buffer, 0, #list, vertices)
end

local background = C.qorC_gfx_newVertexBuffer(gfx)
local tiles = C.qorC_gfx_newVertexBuffer(gfx)
local markers = C.qorC_gfx_newVertexBuffer(gfx)
for _, buffer in ipairs({background, tiles, markers}) do
    C.qorC_gfx_setVertexBufferTexture(gfx, buffer, -1)
    C.qorC_gfx_drawVertexBuffer(gfx, buffer)
end
local backgroundQuad = {}
addQuad(backgroundQuad, 0, 0, width, height, colors.background)
fill(background, backgroundQuad)

local screenshot = bridge.config.getString("dungeon.screenshot")
local shown, ticksSinceShown = false, 0

local view = {}

function view.show(floor)
    local size = math.min(width / floor.width, height / floor.height)
    local left = (width - size * floor.width) / 2
    local top = (height - size * floor.height) / 2
    local function at(x, y) return left + (x - floor.x) * size, top + (y - floor.y) * size end
    local tileList, markerList = {}, {}
    for index, type in pairs(floor.tiles) do
        local column, row = index % floor.width, math.floor(index / floor.width)
        addQuad(tileList, left + column * size, top + row * size, size, size, tileColor(type))
    end
    local function mark(list, inset, color)
        for _, object in ipairs(list) do
            -- Only the floor's map is drawn; the special rooms lie apart from it.
            if not object.inSpecialRoom then
                local x, y = at(object.x, object.y)
                addQuad(markerList, x + inset * size, y + inset * size, size * (1 - 2 * inset), size * (1 - 2 * inset), color)
            end
        end
    end
    mark(floor.traps, 0.3, colors.trap)
    mark(floor.items, 0.25, colors.item)
    mark(floor.enemies, 0.15, colors.enemy)
    fill(tiles, tileList)
    fill(markers, markerList)
    shown, ticksSinceShown = true, 0
end

function view.tick()
    if screenshot == "" or not shown then return end
    ticksSinceShown = ticksSinceShown + 1
    -- The screenshot is taken while the last buffer of the queue is drawn, at every repaint
    -- until the buffer is cleared: one repaint is enough, so the next tick ends the program.
    if ticksSinceShown == 2 then bridge.gfx.takeScreenshot(markers, screenshot) end
    if ticksSinceShown == 3 then bridge.core.exit() end
end

return view
