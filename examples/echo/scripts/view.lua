-- The example's picture in the windowed client: a background and a textured quad drawn
-- through the graphics C interface. When "echo.screenshot" names a file, the second tick
-- (after the first frame was drawn) takes a screenshot into it and the third one exits.
-- Returns nil without graphics (the dedicated server), else the function to call each tick.
if not bridge.gfx then return nil end

local ffi = require("ffi")
-- The declarations: the headers in the game's api/ folder ("qor.game.assets.scripts.ffiApiPath").
ffi.cdef(bridge.script.getFFIHeader())
local C = ffi.C
local gfx = bridge.gfx.getID()
local size = {bridge.config.getFloat("qor.game.size[0]"), bridge.config.getFloat("qor.game.size[1]")}

-- Two triangles over the rectangle; uv is the texture rectangle, or nil for a plain colour.
local function quad(x, y, width, height, color, uv, page)
    local buffer = C.qorC_gfx_newVertexBuffer(gfx)
    C.qorC_gfx_setVertexBufferTexture(gfx, buffer, page or -1)
    C.qorC_gfx_insertVertices(gfx, buffer, 0, 6)
    local corners = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}
    for i, corner in ipairs(corners) do
        C.qorC_gfx_setVertexPosition(gfx, buffer, i - 1, x + corner[1] * width, y + corner[2] * height)
        C.qorC_gfx_setVertexColor(gfx, buffer, i - 1, color)
        if uv then
            C.qorC_gfx_setVertexTextureCoordinate(gfx, buffer, i - 1, uv.x + corner[1] * uv.width,
                uv.y + corner[2] * uv.height)
        end
    end
    C.qorC_gfx_drawVertexBuffer(gfx, buffer)
    return buffer
end

quad(0, 0, size[1], size[2], 0x143C28FF)
local image = C.qorC_gfx_loadImage(gfx, "images/emblem.png")
local geometry = C.qorC_gfx_getImageGeometry(gfx, image)
local emblem = quad(size[1] * 3 / 8, size[2] / 4, size[1] / 4, size[2] / 2, 0xFFFFFFFF, geometry, geometry.page)

local screenshot = bridge.config.getString("echo.screenshot")
local ticks = 0
return function()
    if screenshot == "" then return end
    ticks = ticks + 1
    if ticks == 2 then bridge.gfx.takeScreenshot(emblem, screenshot) end
    if ticks == 3 then bridge.core.exit() end
end
