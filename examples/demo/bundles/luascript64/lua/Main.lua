-- The demo game: loads its modules, tells the host they are in, hides the loading screen once its
-- "UI" is up, exchanges a few packets with the game server and quits.
require "Dispatcher"
require "DebugMgr"
require "NetConnection"
require "DemoList"

Main = {}

local GAME_HOST = "127.0.0.1"
-- The development server takes a free port; the run hands it over in the settings.
local GAME_PORT = tonumber(Qy.SystemConfig.GetSysCfg("GamePort")) or 18082

local function say(text) print("[demo] " .. text) end

function Main.main()
    say("Main.main")
    Script.LuaBind.Join.LuaUtil.LuaRequireComplete()
    say("globals: C_SdkInterface " .. tostring(C_SdkInterface ~= nil) .. ", C_FirstLoading " ..
        tostring(C_FirstLoading ~= nil) .. ", C_RouterInfo " .. tostring(C_RouterInfo ~= nil))
    -- The toolkit greys controls with this shader of the preloaded shader bundle.
    local gray = VeskUIAgent.LoadShader("UI/Gray")
    say("gray shader " .. (gray and gray.name or "missing"))
    engine.StartCoroutine(function()
        coroutine.yield(0.5)
        C_FirstLoading:Hide()
        say("loading screen hidden at frame " .. engine.Time.frameCount)
        DemoList.run()
        NetConnection.connect(GAME_HOST, GAME_PORT)
        local waited = 0
        while not NetConnection.finished and waited < 5 do
            coroutine.yield(0.1)
            waited = waited + 0.1
        end
        if not NetConnection.finished then say("the game server did not answer in time") end
        NetConnection.shutdown()
        coroutine.yield(0.5)
        say("quitting at frame " .. engine.Time.frameCount)
        engine.Application.Quit()
    end)
end

function OnApplicationQuit()
    say("OnApplicationQuit")
end
