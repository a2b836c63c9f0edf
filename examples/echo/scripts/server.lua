-- The echo server: hosts on "echo.port", keeps a record per connected client and sends
-- every message back unchanged. In the windowed client it also shows the example's picture.
local log = function(text) bridge.core.log(2, "Echo", text) end
-- Text a peer chose, as it may go into a log line: control characters, backslashes and
-- bytes above 0x7E as escapes, the way the engine logs other users' texts.
local function escapeForLog(text)
    return (text:gsub("[%z\1-\31\\\127-\255]", function(c)
        if c == "\\" then return "\\\\" end
        return string.format("\\x%02x", c:byte())
    end))
end

local port = bridge.config.getInt("echo.port")
local failure = bridge.ecs.schema.load("ecs/echo.json")
if failure then error(failure) end

local view = bridge.script.load("view")()

local server = bridge.network.server.hostUDP(port)
if server < 0 then error("Cannot host on port " .. tostring(port)) end
local clients = {}

local function onEvent(event)
    local id = event.clientID
    if event.type == 1 then
        clients[id] = bridge.network.server.getClientIdentity(server, id)
        log(string.format("Client %d connected (%s)", id, escapeForLog(clients[id])))
    elseif event.type == 2 then
        clients[id] = nil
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
    if view then view() end
end)

return true
