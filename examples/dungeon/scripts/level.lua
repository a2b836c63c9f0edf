-- The level library through LuaJIT's FFI. Its declarations come from the game's own copy of the
-- public header (levellib/OssarLevel.h, the text between its ffi markers), the library itself is
-- loaded by name, so the system's library search finds it (run.sh puts its build folder on
-- LD_LIBRARY_PATH); no configuration value names code to load.
-- Returns a table: request(seed, zone, floor) starts a floor, poll() answers the finished floor
-- as a plain Lua table once (nil before), cleanUp() frees what is left and stops the worker.
local ffi = require("ffi")

local header = bridge.res.readFileToString("levellib/OssarLevel.h")
if not header then error("levellib/OssarLevel.h is missing") end
local declarations = header:match("/%* ffi%-begin %*/(.-)/%* ffi%-end %*/")
if not declarations then error("levellib/OssarLevel.h has no ffi markers") end
ffi.cdef(declarations)
local lib = ffi.load("ossarlevel")

local gameDataName = bridge.config.getString("dungeon.gameData")
local gameData = bridge.res.readFileToString(gameDataName)
if not gameData then error("Cannot read the game data '" .. gameDataName .. "'") end
-- The library takes the document's text, not a file name.
lib.OssarLevel_init(gameData)

local level = {}
local pending = nil

local function inGrid(grid, x, y)
    return grid.cells ~= nil and x >= grid.x and y >= grid.y and x < grid.x + grid.width and y < grid.y + grid.height
end

-- The cell at map position (x, y) and the grid that holds it, or nil. Objects may stand in the
-- special rooms, whose grid lies apart from mapGrid: each grid's bounds are checked before its
-- cell formula is used, or the index would fall outside the array.
local function cellAt(view, x, y)
    for _, grid in ipairs({view.mapGrid, view.specialRoomGrid}) do
        if inGrid(grid, x, y) then return grid.cells[(y - grid.y) * grid.width + (x - grid.x)], grid end
    end
    return nil
end

-- An object by its position, the tile it stands on (nil where there is none) and whether it lies
-- in the special rooms rather than on the floor's map.
local function object(view, x, y)
    local cell = cellAt(view, x, y)
    return {x = x, y = y, tile = cell and cell.type, inSpecialRoom = cell ~= nil and not inGrid(view.mapGrid, x, y)}
end

-- The grid as rows of cell types (nil where there is no tile) and the object lists by position.
local function copyView(view, request)
    local grid = view.mapGrid
    local floor = {seed = request.seed, zone = request.zone, floor = request.floor, x = grid.x, y = grid.y,
                   width = grid.width, height = grid.height, tiles = {}, enemies = {}, items = {}, traps = {}}
    for row = 0, grid.height - 1 do
        for column = 0, grid.width - 1 do
            local cell = grid.cells[row * grid.width + column]
            if cell.type ~= -32768 then floor.tiles[row * grid.width + column] = cell.type end
        end
    end
    for i = 0, view.numEnemies - 1 do floor.enemies[#floor.enemies + 1] = object(view, view.enemies[i].x, view.enemies[i].y) end
    for i = 0, view.numItems - 1 do floor.items[#floor.items + 1] = object(view, view.items[i].x, view.items[i].y) end
    for i = 0, view.numTraps - 1 do floor.traps[#floor.traps + 1] = object(view, view.traps[i].x, view.traps[i].y) end
    return floor
end

function level.request(seed, zone, floor)
    if pending then lib.OssarLevel_freeLevel(pending.slot) end
    local parameters = ffi.new("OssarLevel_GenerationParameters")
    lib.OssarLevel_makeDefaultParameters(parameters)
    -- The defaults leave the seed text NULL, which the library refuses; the text must live
    -- until generateLevel returns (the library keeps its own copy).
    local seedText = tostring(seed)
    parameters.seedText = seedText
    parameters.zone = zone
    parameters.floor = floor
    local slot = lib.OssarLevel_generateLevel(parameters)
    if slot < 0 then error("The level library refused the request (see its error line)") end
    pending = {slot = slot, seed = seed, zone = zone, floor = floor}
end

function level.poll()
    if not pending then return nil end
    local view = lib.OssarLevel_getLevelData(pending.slot)
    if view == nil then return nil end
    local floor = copyView(view, pending)
    lib.OssarLevel_freeLevel(pending.slot)
    pending = nil
    return floor
end

function level.cleanUp()
    if pending then lib.OssarLevel_freeLevel(pending.slot) end
    pending = nil
    lib.OssarLevel_cleanUp()
end

-- A line for the log: the floor's size and what it holds.
function level.describe(floor)
    local tiles, apart = 0, 0
    for _ in pairs(floor.tiles) do tiles = tiles + 1 end
    for _, list in ipairs({floor.enemies, floor.items, floor.traps}) do
        for _, object in ipairs(list) do
            if object.inSpecialRoom then apart = apart + 1 end
        end
    end
    return string.format("Seed %s zone %d floor %d: %dx%d, %d tiles, %d enemies, %d items, %d traps, %d of them in special rooms",
        tostring(floor.seed), floor.zone, floor.floor, floor.width, floor.height, tiles, #floor.enemies,
        #floor.items, #floor.traps, apart)
end

return level
