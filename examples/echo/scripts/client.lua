-- The echo client: connects to "echo.host":"echo.port", sends messages with zero bytes in
-- them, checks that each comes back unchanged, disconnects and exits. A run that fails (the
-- server disconnects it, or not every message comes back within 600 ticks) asks to exit and then
-- raises an error, so that the dedicated server program ends with exit code 1. In the windowed
-- client it also shows the example's picture.
local log = function(text) bridge.core.log(2, "Echo", text) end
local host = bridge.config.getString("echo.host")
local port = bridge.config.getInt("echo.port")
local count = bridge.config.getInt("echo.messages")
local view = bridge.script.load("view")()
local connection = bridge.network.client.connectUDP(host, port, "echo-client")
local sent, matched, waited = 0, 0, 0
local expected = {}

local function message(i) return "echo\0" .. i .. "\0" .. string.rep("x", i) end

local function finish(ok)
    log(string.format("Echo client: %d of %d messages echoed", matched, count))
    bridge.network.client.disconnect(connection)
    bridge.core.exit()
    if not ok then error("echo client failed") end
end

bridge.script.setEventFunction(function(kind)
    if kind ~= 1 then return end
    if view then view() end
    waited = waited + 1
    local event = bridge.network.client.poll(connection)
    while event do
        if event.type == 1 then
            for i = 1, count do
                expected[i] = message(i)
                bridge.network.client.send(connection, expected[i], 0)
                sent = sent + 1
            end
        elseif event.type == 2 then
            return finish(false)
        elseif event.type == 3 then
            if event.message == expected[matched + 1] then matched = matched + 1 end
        end
        event = bridge.network.client.poll(connection)
    end
    if matched == count then return finish(true) end
    if waited > 600 then return finish(false) end
end)

return true
