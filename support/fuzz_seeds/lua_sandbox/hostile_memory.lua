local t = {}
collectgarbage("stop")
for i = 1, 1e9 do t[#t + 1] = string.rep("x", 1e5) .. i end
local p = newproxy and newproxy(true)
setmetatable({}, {__gc = function() while true do end end})
