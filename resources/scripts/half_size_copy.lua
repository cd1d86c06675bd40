-- Half-size copy: every 32-bit layer of the active document is scaled to half its size and opened
-- as a document of its own, so a whole page of layers is reduced in one run.

local count = svl_layer_num()
if count == 0 then
  svl_halt("No document is open.")
end
local made = 0
for i = 0, count - 1 do
  if svl_layer_type(i) == 32 then
    local w, h = svl_img32_size(svl_img_layer(i))
    local hw, hh = math.max(1, math.floor(w / 2)), math.max(1, math.floor(h / 2))
    svl_img32_resize(0, hw, hh)
    svl_img32_fit(0, svl_img_layer(i))
    svl_new_img32(0)
    made = made + 1
  end
end
if made == 0 then
  svl_dialog_ok("The document has no 32-bit layer.")
end
