-- crc32 for LuaJIT, whose bit library stands in for Lua 5.4's operators.
local bit = require("bit")
local band, bxor, rshift, bnot = bit.band, bit.bxor, bit.rshift, bit.bnot
local LEN, ROUNDS = 4096, 640
local buf = {}
local x = 1
for i = 0, LEN - 1 do
  x = (x * 25173 + 13849) % 65536
  buf[i] = rshift(x, 8)
end
local crc = bnot(0)
for _ = 1, ROUNDS do
  for i = 0, LEN - 1 do
    crc = bxor(crc, buf[i])
    for _ = 1, 8 do
      if band(crc, 1) ~= 0 then crc = bxor(rshift(crc, 1), 0xEDB88320) else crc = rshift(crc, 1) end
    end
  end
end
print(bit.tohex(bnot(crc)):upper())
