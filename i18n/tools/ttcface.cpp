// Build tool: copies one face out of an OpenType font collection (.ttc) into
// a stand-alone font file and gives it a new family name.
//
//   ttcface <collection.ttc> <family in the collection> <new family> <out.otf>
//
// The face is the one whose family name (name 1 or 16) equals the given
// family. Its tables are copied byte for byte; only the naming table is
// rewritten, replacing the family (and its PostScript form without blanks)
// in every name record. Table checksums and the head checksum adjustment are
// computed anew.

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// One table of a face. The tag is its four letters packed into a number, first letter highest, so
// comparing numbers orders tables by their letters.
struct Table {
    uint32_t tag = 0;
    Bytes data;
};

// Font files are big-endian. The length check turns a read past the end into an error that main
// reports.
uint16_t be16(const Bytes &b, size_t at)
{
    if (at + 2 > b.size())
        throw std::runtime_error("truncated font");
    return uint16_t(b[at] << 8 | b[at + 1]);
}

uint32_t be32(const Bytes &b, size_t at)
{
    if (at + 4 > b.size())
        throw std::runtime_error("truncated font");
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

void put16(Bytes &b, uint16_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void put32(Bytes &b, uint32_t v)
{
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}

// The parameter type takes only literals of four letters plus the terminator, so a tag of the
// wrong length does not compile. tag("head") is 0x68656164.
constexpr uint32_t tag(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8
           | uint32_t(uint8_t(t[3]));
}

// Adds the data up as big-endian 32-bit words, wrapping on overflow, with missing bytes at the end
// taken as zero. The five bytes 00 00 00 01 02 give 1 + 0x02000000 = 0x02000001.
uint32_t checksum(const Bytes &data)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? data[i + k] : 0);
        sum += word;
    }
    return sum;
}

// Name strings as UTF-16 code units: platform 0 and 3 store UTF-16BE,
// platform 1 single bytes (the ASCII part of Mac Roman is all we touch).
bool isWide(uint16_t platform)
{
    return platform == 0 || platform == 3;
}

// An odd byte at the end of wide text is ignored. On the other platforms each byte becomes one
// unit, so encode gives the same bytes back for text that was not changed.
std::u16string decode(const Bytes &raw, uint16_t platform)
{
    std::u16string s;
    if (isWide(platform)) {
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            s.push_back(char16_t(raw[i] << 8 | raw[i + 1]));
    } else {
        for (unsigned char c : raw)
            s.push_back(char16_t(c));
    }
    return s;
}

// Must be called with the platform the text was decoded with. In the single-byte form only the low
// byte of each unit is kept.
Bytes encode(const std::u16string &s, uint16_t platform)
{
    Bytes raw;
    for (char16_t c : s) {
        if (isWide(platform))
            put16(raw, uint16_t(c));
        else
            raw.push_back(uint8_t(c));
    }
    return raw;
}

// Takes each byte as one code unit, which is right for ASCII names.
std::u16string widen(const std::string &s)
{
    return std::u16string(s.begin(), s.end());
}

void replaceAll(std::u16string &s, const std::u16string &from, const std::u16string &to)
{
    // The search goes on behind the inserted text, so a new name that contains the old one, such
    // as "Sans" replaced by "My Sans", is not replaced again without end.
    for (size_t at = s.find(from); at != std::u16string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::string withoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

struct NameRecord {
    uint16_t platform, encoding, language, nameId;
    Bytes text;
};

// The table starts with a header of 6 bytes, the record count at byte 2 and the start of the
// string area at byte 4. Records of 12 bytes follow, so record 2 begins at 6 + 2 * 12 = 30.
std::vector<NameRecord> readNames(const Bytes &name)
{
    std::vector<NameRecord> records;
    const uint16_t count = be16(name, 2);
    const uint16_t storage = be16(name, 4);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t r = 6 + size_t(i) * 12;
        NameRecord rec{be16(name, r), be16(name, r + 2), be16(name, r + 4), be16(name, r + 6), {}};
        const size_t length = be16(name, r + 8);
        // A string's offset counts from the string area, not from the start of the table.
        const size_t offset = size_t(storage) + be16(name, r + 10);
        if (offset + length > name.size())
            throw std::runtime_error("bad name record");
        rec.text.assign(name.begin() + long(offset), name.begin() + long(offset + length));
        records.push_back(std::move(rec));
    }
    return records;
}

// Builds records and strings side by side, since a record needs its string's offset: the size of
// the string area before the string is added. Lengths and offsets are worked out anew, so replaced
// names may be longer or shorter.
Bytes writeNames(const std::vector<NameRecord> &records)
{
    Bytes out;
    Bytes strings;
    put16(out, 0);
    put16(out, uint16_t(records.size()));
    // The string area starts right behind the records; with 3 records that is 6 + 36 = 42.
    put16(out, uint16_t(6 + records.size() * 12));
    for (const NameRecord &rec : records) {
        put16(out, rec.platform);
        put16(out, rec.encoding);
        put16(out, rec.language);
        put16(out, rec.nameId);
        put16(out, uint16_t(rec.text.size()));
        put16(out, uint16_t(strings.size()));
        strings.insert(strings.end(), rec.text.begin(), rec.text.end());
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Compares the whole name, so a family that merely contains the wanted one does not match.
bool hasFamily(const std::vector<NameRecord> &records, const std::u16string &family)
{
    for (const NameRecord &rec : records) {
        if ((rec.nameId == 1 || rec.nameId == 16) && decode(rec.text, rec.platform) == family)
            return true;
    }
    return false;
}

// The argument is the position of the face's header. Table offsets count from the start of the
// whole collection, which lets faces share tables; here each table is copied, so the face no
// longer depends on the rest.
std::vector<Table> readFace(const Bytes &file, size_t at)
{
    std::vector<Table> tables;
    const uint16_t count = be16(file, at + 4);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t r = at + 12 + size_t(i) * 16;
        const uint32_t offset = be32(file, r + 8);
        const uint32_t length = be32(file, r + 12);
        if (size_t(offset) + length > file.size())
            throw std::runtime_error("bad table record");
        Table t;
        t.tag = be32(file, r);
        t.data.assign(file.begin() + offset, file.begin() + offset + length);
        tables.push_back(std::move(t));
    }
    return tables;
}

// Takes the tables by value because it sorts them and clears a field in head.
Bytes writeFont(uint32_t sfntVersion, std::vector<Table> tables)
{
    // The table directory must be in ascending order of tag, as readers may search it by halving.
    std::sort(tables.begin(), tables.end(), [](const Table &a, const Table &b) { return a.tag < b.tag; });
    // The adjustment has to be zero while checksums are taken: both the one for head in the
    // directory and the one for the whole file are defined that way.
    for (Table &t : tables) {
        if (t.tag == tag("head") && t.data.size() >= 12)
            std::fill(t.data.begin() + 8, t.data.begin() + 12, 0); // checkSumAdjustment
    }

    const uint16_t count = uint16_t(tables.size());
    // Finds the largest power of two not above the table count, for the search fields of the
    // header. For 10 tables power ends at 8 and selector at 3, which gives the fields 128, 3 and
    // 160 - 128 = 32.
    uint16_t power = 1;
    uint16_t selector = 0;
    while (power * 2 <= count) {
        power = uint16_t(power * 2);
        ++selector;
    }
    Bytes out;
    put32(out, sfntVersion);
    put16(out, count);
    put16(out, uint16_t(power * 16));
    put16(out, selector);
    put16(out, uint16_t(count * 16 - power * 16));

    // Table data starts behind the 12-byte header and 16 bytes per table, at 172 for 10 tables.
    // This running offset must grow exactly as the loop that writes the data does.
    size_t offset = 12 + size_t(count) * 16;
    for (const Table &t : tables) {
        put32(out, t.tag);
        put32(out, checksum(t.data));
        put32(out, uint32_t(offset));
        put32(out, uint32_t(t.data.size()));
        // Every table is padded to a multiple of 4, so 5 bytes take up 8, while the directory
        // keeps the true length of 5.
        offset += (t.data.size() + 3) & ~size_t(3);
    }
    // Zero stands for "no head table", as no table can start where the file header is.
    size_t headAt = 0;
    for (const Table &t : tables) {
        if (t.tag == tag("head"))
            headAt = out.size();
        out.insert(out.end(), t.data.begin(), t.data.end());
        out.resize((out.size() + 3) & ~size_t(3), 0);
    }
    if (headAt) {
        // Computed last, over the finished file with the field still zero. Once it is stored, the
        // words of the whole file add up to 0xB1B0AFBA.
        const uint32_t adjustment = 0xB1B0AFBAu - checksum(out);
        for (int k = 0; k < 4; ++k)
            out[headAt + 8 + size_t(k)] = uint8_t(adjustment >> (24 - 8 * k));
    }
    return out;
}

} // namespace

// Returns 0 once the font is written, 2 for a wrong number of arguments and 1 for any failure,
// which arrives here as an exception.
int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <collection.ttc> <family> <new family> <out.otf>\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open the collection");
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (be32(file, 0) != tag("ttcf"))
            throw std::runtime_error("not a font collection");

        const std::string family = argv[2];
        const std::string newFamily = argv[3];
        const std::u16string from = widen(family);
        const uint32_t faces = be32(file, 8);
        for (uint32_t i = 0; i < faces; ++i) {
            // The collection header holds the number of faces at byte 8 and, from byte 12 on, the
            // position of each face.
            const size_t at = be32(file, 12 + size_t(i) * 4);
            std::vector<Table> tables = readFace(file, at);
            auto name = std::find_if(tables.begin(), tables.end(), [](const Table &t) { return t.tag == tag("name"); });
            if (name == tables.end())
                continue;
            std::vector<NameRecord> records = readNames(name->data);
            if (!hasFamily(records, from))
                continue;
            // Three spellings are replaced in turn. With the family "Some Sans KR", these are the
            // name itself, "SomeSansKR" and "SomeSanskr"; the last two become the new name without
            // blanks. Text around a match stays, so a style such as "-Bold" survives.
            for (NameRecord &rec : records) {
                std::u16string s = decode(rec.text, rec.platform);
                replaceAll(s, from, widen(newFamily));
                replaceAll(s, widen(withoutBlanks(family)), widen(withoutBlanks(newFamily)));
                // PostScript names of the collection spell the region in lower case.
                std::string psFrom = withoutBlanks(family);
                if (psFrom.size() >= 2) {
                    std::transform(psFrom.end() - 2, psFrom.end(), psFrom.end() - 2, ::tolower);
                    replaceAll(s, widen(psFrom), widen(withoutBlanks(newFamily)));
                }
                rec.text = encode(s, rec.platform);
            }
            // name points into tables, so the new data must be in place before tables is moved
            // into writeFont.
            name->data = writeNames(records);
            const Bytes out = writeFont(be32(file, at), std::move(tables));
            // The output is opened only once the whole font stands in memory, so input that cannot
            // be read leaves an existing file alone.
            std::ofstream o(argv[4], std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
            if (!o)
                throw std::runtime_error("cannot write the output");
            return 0;
        }
        // Reached only when no face matched; the first match returns from inside the loop.
        throw std::runtime_error("family not in the collection");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ttcface: %s: %s\n", argv[1], e.what());
        return 1;
    }
}
