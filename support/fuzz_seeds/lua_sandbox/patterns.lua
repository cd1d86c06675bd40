local s = "key = value; other=12 (nested (parens)) [x] end$"
local a, b, k, v = string.find(s, "(%w+)%s*=%s*(%w+)")
for w in string.gmatch(s, "%f[%w]%w+") do local _ = #w end
local r = string.gsub(s, "(%w+)", "<%1>")
r = string.gsub(s, "%b()", function(x) return x:upper() end)
r = string.gsub(s, "%$(%w*)", {x = "y"})
local m = string.match(s, "^(.-)%s*;%s*(.*)$")
local p = string.match("abc", "()b()")
local z = string.match("a\0b", "%z")
local q = string.rep("ab", 10, "")
function main(x, y, p) return string.find(tostring(x), "%d+") end
