// The map file that zasm -m (and zcc) writes: symbols, and the source file
// and line of each code address where a statement starts (docs/zdb.md).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "zdb/zdb.h"

// Reads a map into two tables and answers lookups by name, source line or address from them.
// MapLoad passes each entry to parse_entry, which appends to Syms or Lines, and then sorts Lines;
// the address lookups depend on that order. Syms stays in file order, so its lookups scan all of
// it. Without a loaded map the tables are empty, and lookups answer with false, an empty string or
// the address they were given.
struct MapSym {
    std::string name;
    uint16_t value;
    char kind;  // 'c' code label, 'd' data label, '=' constant
};
struct MapLineEntry {
    uint16_t addr;
    int line;
    std::string file;
};

static std::vector<MapSym> Syms;
static std::vector<MapLineEntry> Lines;  // in address order
// Set only after a whole map has been accepted; a map with just its header line counts as loaded
// too.
static bool Loaded;

bool MapLoaded() { return Loaded; }

static bool parse_entry(const char *text, std::string *error) {
    char kind[8], name[512];
    unsigned addr;
    int line, used = 0;
    if (sscanf(text, "%7s %4x %n", kind, &addr, &used) < 2 || used == 0) {
        *error = "not a map entry";
        return false;
    }
    const char *rest = text + used;
    if (strcmp(kind, "line") == 0) {
        int n = 0;
        if (sscanf(rest, "%d %n", &line, &n) < 1 || n == 0 || !rest[n]) {
            *error = "a line entry needs a line and a file";
            return false;
        }
        // The file is all the rest of the text, so it may contain spaces; a symbol name ends at
        // the first one.
        Lines.push_back(MapLineEntry{(uint16_t)addr, line, rest + n});
        return true;
    }
    char k = strcmp(kind, "code") == 0 ? 'c' : strcmp(kind, "data") == 0 ? 'd'
             : strcmp(kind, "const") == 0 ? '=' : 0;
    if (!k || sscanf(rest, "%511s", name) != 1) {
        *error = "unknown entry";
        return false;
    }
    Syms.push_back(MapSym{name, (uint16_t)addr, k});
    return true;
}

bool MapLoad(const char *path, std::string *error) {
    FILE *f = fopen(path, "r");
    if (!f) {
        *error = strerror(errno);
        return false;
    }
    char text[1024];
    int n = 0;
    bool ok = true;
    while (ok && fgets(text, sizeof text, f)) {
        n++;
        size_t len = strlen(text);
        if (len && text[len - 1] == '\n') text[--len] = 0;
        if (n == 1) {
            if (strcmp(text, "zokmap 1") != 0) {
                *error = "line 1: not a zok map file";
                ok = false;
            }
            continue;
        }
        // Blank lines are skipped but already counted, so the number in an error matches the file.
        if (!len) continue;
        std::string why;
        if (!parse_entry(text, &why)) {
            *error = "line " + std::to_string(n) + ": " + why;
            ok = false;
        }
    }
    fclose(f);
    // With no line read, the header test in the loop never ran.
    if (ok && n == 0) {
        *error = "empty file";
        ok = false;
    }
    if (!ok) {
        // Entries before the bad one are already stored; clearing them keeps half a map from being
        // used.
        Syms.clear();
        Lines.clear();
        return false;
    }
    // Being stable, the sort keeps entries of one address in file order, and MapWhere shows the
    // last of them.
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const MapLineEntry &a, const MapLineEntry &b) { return a.addr < b.addr; });
    Loaded = true;
    return true;
}

bool MapSymbol(const std::string &name, uint16_t *value, char *kind) {
    for (const MapSym &s : Syms)
        if (s.name == name) {
            *value = s.value;
            *kind = s.kind;
            return true;
        }
    return false;
}

// A file named as written in the map, or by its last path component.
static bool same_file(const std::string &map_file, const std::string &asked) {
    if (map_file == asked) return true;
    // For src/h.s in the map, both src/h.s and h.s match, but rc/h.s does not.
    size_t slash = map_file.find_last_of('/');
    return slash != std::string::npos && map_file.compare(slash + 1, std::string::npos, asked) == 0;
}

bool MapLineAddress(const std::string &file, int line, uint16_t *addr) {
    // The first match in address order is the lowest address. An empty file name matches every
    // file, and a line without an entry is not rounded to a neighbour.
    for (const MapLineEntry &e : Lines)
        if (e.line == line && (file.empty() || same_file(e.file, file))) {
            *addr = e.addr;
            return true;
        }
    return false;
}

static std::string nearest(uint16_t addr, char kind, uint16_t *base) {
    const MapSym *best = nullptr;
    // Of several labels at one address, the first by name wins, whatever their order in the map.
    for (const MapSym &s : Syms)
        if (s.kind == kind && s.value <= addr && (!best || s.value > best->value ||
                                                  (s.value == best->value && s.name < best->name)))
            best = &s;
    if (!best) return "";
    if (base) *base = best->value;
    return best->name;
}

std::string MapLabel(uint16_t addr, uint16_t *base) { return nearest(addr, 'c', base); }
std::string MapDataLabel(uint16_t addr, uint16_t *base) { return nearest(addr, 'd', base); }

std::string MapWhere(uint16_t addr) {
    std::string s;
    uint16_t base = 0;
    std::string label = MapLabel(addr, &base);
    if (!label.empty()) {
        s = label;
        // The offset is decimal: 0124 after a label at 0110 gives +20.
        if (addr != base) s += "+" + std::to_string(addr - base);
    }
    const MapLineEntry *line = nullptr;
    // Ends on the last entry at or below addr, so an address inside a statement gets that
    // statement's line.
    for (const MapLineEntry &e : Lines) {
        if (e.addr > addr) break;
        line = &e;
    }
    if (line) {
        if (!s.empty()) s += " ";
        s += line->file + ":" + std::to_string(line->line);
    }
    return s;
}

void MapListSymbols(FILE *out) {
    std::vector<const MapSym *> order;
    for (const MapSym &s : Syms) order.push_back(&s);
    // Kinds compare as characters, which puts constants ('=') first, then code, then data.
    std::stable_sort(order.begin(), order.end(), [](const MapSym *a, const MapSym *b) {
        return a->kind != b->kind ? a->kind < b->kind : a->value < b->value;
    });
    for (const MapSym *s : order)
        fprintf(out, "%s %04X %s\n", s->kind == 'c' ? "code " : s->kind == 'd' ? "data " : "const",
                s->value, s->name.c_str());
}

uint16_t MapLinesBefore(uint16_t addr, int count) {
    std::vector<uint16_t> starts;
    for (const MapLineEntry &e : Lines) {
        if (e.addr >= addr) break;
        if (starts.empty() || starts.back() != e.addr) starts.push_back(e.addr);
    }
    if (starts.empty()) return addr;
    // With starts 0100, 0103 and 0108 before addr and a count of 2, this takes index 1, 0103. With
    // no more starts than count, it takes the earliest.
    return starts[starts.size() > (size_t)count ? starts.size() - count : 0];
}

bool MapIsLineStart(uint16_t addr) {
    // A binary search for the first entry not below addr, valid only because Lines is sorted.
    auto at = std::lower_bound(Lines.begin(), Lines.end(), addr,
                               [](const MapLineEntry &e, uint16_t a) { return e.addr < a; });
    return at != Lines.end() && at->addr == addr;
}

// May be false for a loaded map, when it holds only symbols.
bool MapHasLines() { return !Lines.empty(); }
