-- Writes the active layer of the active document as a 24-bit BMP and an RGB PNG file beside the
-- file chosen in the save dialog. Needs "I/O命令の使用許可" in the Script menu.

local active = svl_layer_active()
if active < 0 or svl_layer_type(active) ~= 32 then
  svl_halt("The active layer is not a 32-bit layer.")
end
local path = svl_dialog_save("bmp")
if path == nil then
  return
end
local base = string.gsub(path, "%.[bB][mM][pP]$", "")
local layer = svl_img_layer(active)
local bmp = svl_img32_save_bitmap(layer, base .. ".bmp")
local png = svl_img32_save_png(layer, base .. ".png")
if not bmp or not png then
  svl_dialog_ok("The files could not be written. Is I/O allowed in the Script menu?")
end
