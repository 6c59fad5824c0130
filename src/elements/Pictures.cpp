#include "Pictures.h"

#include <string>
#include <unordered_map>

#include "model/Assert.h"
#include "model/Picture.h"

namespace {

struct Entry {
    const char* name;
    int w;
    int h;
};

constexpr Entry kSet[] = {
    {"Switch0", 20, 15}, {"Switch1", 20, 15}, {"Clock0", 20, 15},    {"Clock1", 20, 15},
    {"OutputZ", 20, 15}, {"Output0", 20, 15}, {"Output1", 20, 15},   {"And2", 20, 15},
    {"And3", 20, 15},    {"And4", 20, 15},    {"Nand2", 20, 15},     {"Nand3", 20, 15},
    {"Nand4", 20, 15},   {"Or2", 20, 15},     {"Or3", 20, 15},       {"Or4", 20, 15},
    {"Nor2", 20, 15},    {"Nor3", 20, 15},    {"Nor4", 20, 15},      {"Xor2", 20, 15},
    {"Xor3", 20, 15},    {"Xor4", 20, 15},    {"Xnor2", 20, 15},     {"Xnor3", 20, 15},
    {"Xnor4", 20, 15},   {"Not0", 20, 15},    {"RS", 35, 40},        {"ClockedRS", 35, 40},
    {"D", 35, 40},       {"JK", 35, 40},      {"Encoder", 35, 55}, {"Decoder", 35, 61},
    {"Multiplexer", 40, 62}, {"Demultiplexer", 40, 62}, {"HalfAdder", 35, 30},
    {"FullAdder", 35, 30}, {"ParallelAdder", 35, 55}, {"Counter", 40, 41},
    {"ShiftRegister", 40, 70}, {"RAM", 40, 71}, {"PROM", 40, 42},
};

struct Set {
    std::vector<Picture> all;
    std::unordered_map<std::string, std::size_t> index;
};

const Set& TheSet() {
    static const Set set = [] {
        Set s;
        for (const Entry& e : kSet) {
            Picture p(e.name, e.w, e.h);
            for (int x = 0; x < e.w; ++x) {
                p.Set(x, 0, 0xFFFFFF);
                p.Set(x, e.h - 1, 0xFFFFFF);
            }
            Picture g(std::string(e.name) + "g", e.w, e.h);
            for (int y = 0; y < e.h; ++y) {
                for (int x = 0; x < e.w; ++x) {
                    g.Set(x, y, ((x + y) & 1) == 0 ? p.At(x, y) : 0);
                }
            }
            s.all.push_back(std::move(p));
            s.all.push_back(std::move(g));
        }
        for (std::size_t i = 0; i < s.all.size(); ++i) {
            s.index[s.all[i].Name] = i;
        }
        return s;
    }();
    return set;
}

}  // namespace

namespace ww::pictures {

const Picture& Get(std::string_view name) {
    const Set& s = TheSet();
    const auto it = s.index.find(std::string(name));
    WW_ASSERT(it != s.index.end());
    return s.all[it->second];
}

const std::vector<Picture>& All() { return TheSet().all; }

}  // namespace ww::pictures
