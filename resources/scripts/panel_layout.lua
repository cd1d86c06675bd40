-- Comic panel layout: draws three tiers of panel borders onto the active layer of the active
-- document, the lower tier split in two, with 5 mm margins, 3 mm gutters and 0.8 mm black lines.
-- Each border is a filled polygon: the outer rectangle with the inner one inside it, which the
-- even-odd fill leaves empty.

local w, h, dpi = svl_width(), svl_height(), svl_dpi()
if w == nil then
  svl_halt("No document is open.")
end
local layer = svl_img_layer(svl_layer_active())
local margin = svl_cm2pixel(dpi, 0.5)
local gutter = svl_cm2pixel(dpi, 0.3)
local line = math.max(1, svl_cm2pixel(dpi, 0.08))

svl_undo_layer()

local function border(x0, y0, x1, y1)
  svl_vertex_clear()
  -- outer outline, then the inner one, joined at their first corners
  svl_vertex_add(x0, y0) svl_vertex_add(x1, y0) svl_vertex_add(x1, y1) svl_vertex_add(x0, y1)
  svl_vertex_add(x0, y0)
  svl_vertex_add(x0 + line, y0 + line) svl_vertex_add(x0 + line, y1 - line)
  svl_vertex_add(x1 - line, y1 - line) svl_vertex_add(x1 - line, y0 + line)
  svl_vertex_add(x0 + line, y0 + line)
  svl_img32_polygon(layer, 0, 0, 0, 255)
end

svl_setaa(0)
local tier = (h - 2 * margin - 2 * gutter) / 3
for i = 0, 2 do
  local top = margin + i * (tier + gutter)
  if i < 2 then
    border(margin, top, w - margin, top + tier)
  else
    local half = (w - 2 * margin - gutter) / 2
    border(margin, top, margin + half, top + tier)
    border(margin + half + gutter, top, w - margin, top + tier)
  end
end
svl_vertex_clear()
