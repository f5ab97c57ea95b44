-- Native events reach the scripts here.
Dispatcher = {}

function Dispatcher.dispatch(event, a, b)
    local parts = { tostring(event) }
    if a ~= nil then parts[#parts + 1] = tostring(a) end
    if b ~= nil then parts[#parts + 1] = tostring(b) end
    print("[demo] event " .. table.concat(parts, " "))
end
