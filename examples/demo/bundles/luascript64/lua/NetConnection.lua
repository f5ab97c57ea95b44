-- The game connection: a few packets to the server, each echoed back, and the heartbeat.
NetConnection = { finished = false, sent = 0, echoed = 0 }

local Tcp = Qy.VeskTcp
local Status = Qy.NetStatus
local PACKETS = { "hello", "vesk", string.rep("x", 1024) }

local function say(text) print("[demo] " .. text) end

local function sendAll()
    for _, packet in ipairs(PACKETS) do
        Tcp.Send(packet)
        NetConnection.sent = NetConnection.sent + 1
    end
    -- The server answers the heartbeat with its own.
    Tcp.SendHB()
end

function NetConnection.connect(host, port)
    Tcp.InitFuncs(NetConnection.onRead, NetConnection.onStatus)
    say("connecting to " .. host .. ":" .. port)
    Tcp.Connect(host, port, nil)
end

function NetConnection.onStatus(status)
    say("net status " .. tostring(status))
    if status == Status.Connected then
        sendAll()
    elseif status ~= Status.ClientClose then
        NetConnection.finished = true
    end
end

local function show(data)
    if data:find("[^%g ]") then return (data:sub(1, 8):gsub(".", function(c) return string.format("%02X ", c:byte()) end)) end
    return #data <= 16 and data or data:sub(1, 8) .. "..."
end

function NetConnection.onRead(bytes)
    local data = bytes.luaData
    NetConnection.echoed = NetConnection.echoed + 1
    say("received " .. #data .. " bytes: " .. show(data))
    if NetConnection.echoed > #PACKETS then NetConnection.finished = true end
end

function NetConnection.shutdown()
    say("sent " .. NetConnection.sent .. " packets and a heartbeat, received " .. NetConnection.echoed)
    Tcp.Close()
end

-- Called by the host when the application quits.
function NetConnection.close(reconnect)
    say("NetConnection.close " .. tostring(reconnect))
    Tcp.Close()
end
