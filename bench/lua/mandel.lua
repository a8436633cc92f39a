-- mandel: escape counts of a 48 x 32 Mandelbrot grid, as c/mandel.c; an
-- argument repeats the whole grid that many times.
local function grid()
  local total = 0
  for py = 0, 31 do
    for px = 0, 47 do
      local cr, ci = -2.0 + px * (3.0 / 48), -1.2 + py * (2.4 / 32)
      local zr, zi, n = 0.0, 0.0, 0
      while n < 64 and zr * zr + zi * zi <= 4.0 do
        local t = zr * zr - zi * zi + cr
        zi = 2 * zr * zi + ci
        zr = t
        n = n + 1
      end
      total = total + n
    end
  end
  return total
end

local total = 0
for _ = 1, tonumber(arg[1] or 1) do
  total = grid()
end
print(total)
