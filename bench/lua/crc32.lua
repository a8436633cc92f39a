-- crc32: the same bitwise CRC-32 as bench/crc32.s and c/crc32.c, with the
-- integer operators of Lua 5.4 (crc32-jit.lua is the LuaJIT twin).
local LEN, ROUNDS = 4096, 640
local buf = {}
local x = 1
for i = 0, LEN - 1 do
  x = (x * 25173 + 13849) % 65536
  buf[i] = x >> 8
end
local crc = 0xFFFFFFFF
for _ = 1, ROUNDS do
  for i = 0, LEN - 1 do
    crc = crc ~ buf[i]
    for _ = 1, 8 do
      if crc & 1 ~= 0 then crc = (crc >> 1) ~ 0xEDB88320 else crc = crc >> 1 end
    end
  end
end
print(string.format("%08X", ~crc & 0xFFFFFFFF))
