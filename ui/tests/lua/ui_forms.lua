-- Form controls as the client's scripts drive them: a check box whose callbacks combine, a
-- progress bar filling across levels while the engine steps, and a combo box fed a script table.
Done = false
local root = VeskUIUtil.CreateSceneObject(nil, "Form").gameObject

-- The check box: every added callback hears a change, SetSelect none, RemoveChange clears them all.
do
    local go = VeskUIUtil.CreateSceneObject(root, "Agree").gameObject
    local box = go:AddComponent("CCheckBox")
    box.label = VeskUIUtil.CreateSceneObject(go, "Label").gameObject:AddComponent("CLabel")
    box.Text = "同意"
    assert(box.label.text == "同意" and box.Text == "同意")
    box.Sound = "audio_tick"
    local heard = {}
    box:AddChange(function(on) heard[#heard + 1] = "a" .. tostring(on) end)
    box:AddChange(function(on) heard[#heard + 1] = "b" .. tostring(on) end)
    box.isOn = true
    assert(table.concat(heard, " ") == "atrue btrue", table.concat(heard, " "))
    box:SetSelect(false)
    assert(not box.isOn and #heard == 2, "SetSelect is silent")
    box:RemoveChange()
    box.isOn = true
    assert(#heard == 2)
end

-- The switch: a pre-change callback decides.
do
    local switch = VeskUIUtil.CreateSceneObject(root, "Switch").gameObject:AddComponent("CToggle")
    assert(switch.duration > 0.29 and switch.duration < 0.31)
    local asked
    switch:AddPreChange(function(current) asked = current end)
    switch.IsOn = true
    switch:SetSelect(false)
    assert(switch.IsOn == false and asked == nil)
end

-- The stepper's bounds and the layout element's tag.
do
    local go = VeskUIUtil.CreateSceneObject(root, "Stepper").gameObject
    local stepper = go:AddComponent("CNumStepper")
    stepper.inputNum = VeskUIUtil.CreateSceneObject(go, "Input").gameObject:AddComponent("CTextInput")
    stepper:SetMinMaxValue(1, 10, 4)
    assert(stepper.Value == 4 and stepper.inputNum.text == "4")
    stepper.Value = 40
    assert(stepper.Value == 10 and stepper.inputNum.text == "10")
    local slot = VeskUIUtil.CreateSceneObject(root, "Slot").gameObject:AddComponent("LayoutElementContainer")
    slot.layoutType = LayoutElementContainer.Type.HeadImage
    slot.Size = {x = 64, y = 48}
    assert(slot.layoutType == 2 and slot.preferredWidth == 64 and slot.Height == 48)
    assert(VeskUI == nil or VeskUI.Script == nil, "the scrolling strip is for templates only")
end

-- The combo box, fed a script table: the first item is selected silently, a choice shows the item's
-- "label" and hands the script's own table back; the list's canvas goes to the "Top" layer.
do
    assert(CComboBox.ComboStyle.Choose == 0 and CComboBox.ComboStyle.Menu == 1)
    assert(CComboBox.Position.Above == 0 and CComboBox.Position.Below == 1)
    local go = VeskUIUtil.CreateSceneObject(root, "Combo").gameObject
    go:SetActive(false)
    local button = VeskUIUtil.CreateSceneObject(go, "Button").gameObject:AddComponent("CButton")
    button.clickTimeProtect = 0
    button.label = VeskUIUtil.CreateSceneObject(button.gameObject, "Label").gameObject:AddComponent("CLabel")
    local listGo = VeskUIUtil.CreateSceneObject(go, "List").gameObject
    listGo:AddComponent("engine.Canvas")
    local list = listGo:AddComponent("CList")
    list.content = VeskUIUtil.CreateSceneObject(listGo, "Content")
    list.columns = 1
    local combo = go:AddComponent("CComboBox")
    combo.button = button
    combo.list = list
    go:SetActive(true)

    local picked = {}
    combo:AddSelect(function(item) picked[#picked + 1] = item end)
    local data = { { label = "甲" }, { label = "乙" }, { label = 3 }, { id = 4 } }
    combo.LuaDataProvider = data
    assert(combo.SelectIndex == 0 and #picked == 0, "the first item, silently")
    assert(#combo.DataProvider == 4)

    VeskUIUtil.ApplayClickEvent(button.gameObject)
    assert(listGo.activeSelf, "the click opens the list")
    assert(listGo:GetComponent("engine.Canvas").sortingLayerName == "Top")
    list:AppendSelect(1)
    assert(combo.Text == "乙" and #picked == 1 and rawequal(picked[1], data[2]))
    list:AppendSelect(2)
    assert(combo.Text == "3", combo.Text)
    list:AppendSelect(3)
    assert(combo.Text == "" and #picked == 3, "no label shows nothing")
    combo.Pos = CComboBox.Position.Above
    assert(combo.Pos == CComboBox.Position.Above and listGo.transform.pivot.y == 0)
end

-- The progress bar fills twice, then rises to 0.5 and calls back once.
local bar = VeskUIUtil.CreateSceneObject(root, "Bar").gameObject:AddComponent("CProgressBar")
local fills, last, finished = 0, nil, 0
bar:AddChange(function(value)
    if value == 1 then fills = fills + 1 end
    last = value
end)
bar:TweenToOffsetValue(2, 0.5, function() finished = finished + 1 end)

engine.StartCoroutine(function()
    while finished == 0 do coroutine.yield() end
    assert(fills == 2, "filled " .. fills .. " times")
    assert(math.abs(last - 0.5) < 1e-6 and math.abs(bar.value - 0.5) < 1e-6, last)
    for _ = 1, 10 do coroutine.yield() end
    assert(finished == 1, "called back once")

    -- A stop in the middle of a loop: its callback never comes.
    bar:TweenToOffsetValue(5, 0.2, function() error("a stopped loop never calls back") end)
    coroutine.yield(0.1)
    bar:StopTween()
    coroutine.yield(0.5)
    print("ui forms ok")
    Done = true
end)
