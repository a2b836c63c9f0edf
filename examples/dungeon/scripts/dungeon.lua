-- The dungeon example: floors from the level library, drawn as coloured quads in the client.
-- Keys: Right / Left next and previous seed, 1-5 zone, F1-F4 floor.
-- Headless (-s) it generates zones 1-5, floors 1-4 of the configured seed, logs each floor's
-- size and counts, and exits.
local log = function(text) bridge.core.log(2, "Dungeon", text) end
local level = bridge.script.load("level")()
local view = bridge.script.load("view")()

local seed = bridge.config.getInt("dungeon.seed")
local zone = bridge.config.getInt("dungeon.zone")
local floor = bridge.config.getInt("dungeon.floor")

-- Headless: every zone and floor in turn, then the end.
local function runHeadless()
    local z, f = 1, 1
    level.request(seed, z, f)
    return function()
        local ready = level.poll()
        if not ready then return end
        log(level.describe(ready))
        f = f + 1
        if f > 4 then z, f = z + 1, 1 end
        if z > 5 then return bridge.core.exit() end
        level.request(seed, z, f)
    end
end

-- Keys that went down since the last tick.
local held = {}
local function pressedKeys()
    local input = bridge.input.getInput()
    local keys = input and input.keys or {}
    local pressed = {}
    for name in pairs(keys) do
        if not held[name] then pressed[name] = true end
    end
    held = keys
    return pressed
end

local function runClient()
    level.request(seed, zone, floor)
    return function()
        local ready = level.poll()
        if ready then
            log(level.describe(ready))
            view.show(ready)
        end
        view.tick()
        local pressed = pressedKeys()
        local before = seed .. ":" .. zone .. ":" .. floor
        if pressed.right then seed = seed + 1 end
        if pressed.left then seed = seed - 1 end
        for z = 1, 5 do
            if pressed[tostring(z)] then zone = z end
        end
        for f = 1, 4 do
            if pressed["f" .. f] then floor = f end
        end
        if seed .. ":" .. zone .. ":" .. floor ~= before then level.request(seed, zone, floor) end
    end
end

local tick = view and runClient() or runHeadless()

bridge.script.setEventFunction(function(kind)
    if kind == 1 then
        tick()
    elseif kind == 2 then
        level.cleanUp()
    end
end)

return true
