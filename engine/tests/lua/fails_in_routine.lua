-- An error in a routine, frames after the file ran, also makes the run fail.
Done = false
local frames = 0
function Update()
    frames = frames + 1
    if frames == 5 then Done = true end
end
engine.StartCoroutine(function()
    coroutine.yield()
    error("this routine fails on purpose")
end)
