-- Routines wait for frames and seconds while the engine steps; Done ends the run.
Done = false
local updates, lateUpdates = 0, 0
function Update(dt, unscaled)
    assert(dt > 0 and unscaled > 0, "Update gets the frame's delta times")
    updates = updates + 1
end
function LateUpdate() lateUpdates = lateUpdates + 1 end

local routine = engine.StartCoroutine(function(greeting)
    assert(greeting == "hi", "a routine gets its arguments")
    local before = updates
    coroutine.yield()
    assert(updates == before + 1, "one frame later")
    coroutine.yield(0.25)
    assert(updates >= 15, "a quarter second at 60 frames a second")
    coroutine.yield(engine.WaitForSecondsRealtime(0.1))
    coroutine.yield(engine.EndOfFrame)
    assert(lateUpdates == updates, "the end of the frame comes after LateUpdate")
    Done = true
end, "hi")
assert(routine:IsRunning(), "the routine waits for its first frame")
