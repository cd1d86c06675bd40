-- Halftone page: fills the active layer of the active document with a screen of black dots whose
-- size follows a gradient from white at the top to dark at the bottom, 10 lines per centimetre.

local w, h, dpi = svl_width(), svl_height(), svl_dpi()
if w == nil then
  svl_halt("No document is open.")
end
local layer = svl_img_layer(svl_layer_active())
local cell = math.max(4, math.floor(svl_cm2pixel(dpi, 0.1)))

svl_undo_layer()
svl_setaa(1)
for y = 0, h - 1, cell do
  local darkness = y / h
  -- a dot of that share of the cell's area
  local d = math.floor(cell * math.sqrt(darkness * 4 / math.pi) + 0.5)
  if d > 0 then
    for x = 0, w - 1, cell do
      svl_img32_ellipse(layer, x + (cell - d) / 2, y + (cell - d) / 2, d, d, 0, 0, 0, 255)
    end
  end
end
