-- The echo server: hosts on "echo.port", keeps one entity per connected client and sends
-- every message back unchanged.
local ffi = require("ffi")
ffi.cdef [[
int qorC_ecs_lookUpEntityType(int handle, const char* typeName);
double qorC_ecs_spawnEntity(int handle, int type);
void qorC_ecs_despawnEntity(int handle, double entityID);
]]

local log = function(text) bridge.core.log(2, "Echo", text) end
local port = bridge.config.getInt("echo.port")
local failure = bridge.ecs.schema.load("ecs/echo.json")
if failure then error(failure) end

local ecs = bridge.ecs.getID()
local clientType = ffi.C.qorC_ecs_lookUpEntityType(ecs, "Client")
local server = bridge.network.server.hostUDP(port)
if server < 0 then error("Cannot host on port " .. tostring(port)) end
local entities = {}

local function onEvent(event)
    local id = event.clientID
    if event.type == 1 then
        entities[id] = ffi.C.qorC_ecs_spawnEntity(ecs, clientType)
        log(string.format("Client %d connected", id))
    elseif event.type == 2 then
        if entities[id] then ffi.C.qorC_ecs_despawnEntity(ecs, entities[id]) end
        entities[id] = nil
        log(string.format("Client %d disconnected (type %d)", id, event.disconnectType))
    elseif event.type == 3 then
        bridge.network.server.send(server, id, event.message, 0)
    end
end

bridge.script.setEventFunction(function(kind)
    if kind == 2 then
        log("Echo server cleaning up")
        return
    end
    local event = bridge.network.server.poll(server)
    while event do
        onEvent(event)
        event = bridge.network.server.poll(server)
    end
end)
