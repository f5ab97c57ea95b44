-- The host posts its log lines here (debug builds). Printing logs again; the host does not post a line
-- logged while this runs, so the echo cannot feed itself.
DebugMgr = { received = 0 }

function DebugMgr.recieveLogStr(line, level)
    DebugMgr.received = DebugMgr.received + 1
    if DebugMgr.received <= 3 then print("[demo] host log line: " .. tostring(line)) end
end
