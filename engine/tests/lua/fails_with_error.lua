-- A script error makes vesk-lua exit non-zero.
error("this script fails on purpose")
