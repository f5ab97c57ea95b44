-- The battle scripts' tuning holder: every value at its default, written by a script and read back.
local go = Qy.SceneObjectUtil.CreateSceneObject("Battle")
local tuning = go:AddComponent("ParameterDebugger")
assert(tuning ~= nil, "the holder is added by its registered name")

assert(tuning.player[1] == 10101001 and #tuning.player == 6, "player list")
assert(tuning.enemy[1] == 10103002 and tuning.enemy[8] == 10104004 and #tuning.enemy == 8, "enemy list")
local near = function(a, b) return math.abs(a - b) < 1e-6 end
local defaults = {
    TIME_BASE_IDLE = 1, TIME_UNIT_MOVE = 0.5, TIME_IDLE_PERIOD = 2, OFFSET_UNIT_IDLE_DISTANCE = 0.05,
    OFFSET_UNIT_INIT_POSITION_Y = 4, TIME_ENEMY_UNIT_FLIP = 0.5, TIME_UNIT_ATTACK_MOVE = 0.8,
    OFFSET_UNIT_KNOCK_BACK = 0.8, TIME_UNIT_KNOCK_BACK = 0.15, ANGLE_UNIT_KNOCK_BACK = 15,
    TIME_UNIT_BORN_INTERVAL = 0.15, TIME_UNIT_BORN_SCALE_DURATION = 1, TIME_UNIT_BORN_MIDDLE_DURATION = 1,
    SCALE_UNIT_BORN_INIT = 0.5,
}
for name, value in pairs(defaults) do
    assert(near(tuning[name], value), name .. " is " .. tostring(tuning[name]))
end

tuning.TIME_UNIT_MOVE = 0.75
assert(tuning.TIME_UNIT_MOVE == 0.75, "a written time reads back")
tuning.player = {7, 8}
assert(#tuning.player == 2 and tuning.player[2] == 8, "a written list reads back")
-- The same holder found again on its object keeps them.
local again = go:GetComponent("ParameterDebugger")
assert(again.TIME_UNIT_MOVE == 0.75 and again.player[1] == 7)
print("parameter debugger ok")
