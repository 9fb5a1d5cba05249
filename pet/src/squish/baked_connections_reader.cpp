/*
 * Reads baked vertex connections from JSON and refuses malformed input with a FormatException that
 * starts with the file's name. Load takes in the whole file and hands the text to Parse. Parse
 * goes through "joinedVertices" first, because its length is the vertex count against which the
 * staticity list, the connection slots and the vertex indices are checked. CheckFits is a separate
 * step that compares the finished data with the size of an actual mesh and throws
 * ArgumentException instead.
 */
#include "pet/squish/baked_connections_reader.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/exceptions.h"
#include "json/value.h"

namespace Game::Squishing {

namespace {

// Checked accessors over JSON values. It holds just the file name, so that each failure can say
// where it happened, and the JSON is passed in on each call.
class Document {
  public:
    explicit Document(std::string file) : _file(std::move(file)) {}

    // Marked noreturn because the accessors go straight on to use a value after a failed check
    // would have called this.
    [[noreturn]] void Fail(const std::string& what) const {
        throw System::FormatException(_file + ": " + what);
    }

    const Json::Value& Array(const Json::Value& document, const char* key) const {
        if (!document.contains(key) || !document[key].is_array())
            Fail(std::string("\"") + key + "\" is not a list");
        return document[key];
    }
    std::int64_t Integer(const Json::Value& value, const std::string& where) const {
        if (!value.is_number_integer()) Fail(where + " is not an integer");
        return value.get<std::int64_t>();
    }
    float Number(const Json::Value& value, const std::string& where) const {
        if (!value.is_number()) Fail(where + " is not a number");
        const double number = value.get<double>();
        // The range is tested on the double, before narrowing, so the cast to float cannot
        // overflow. Exactly 1e30 passes in either sign; 1e31 does not.
        if (!std::isfinite(number) || std::abs(number) > 1e30) Fail(where + " is out of range");
        return static_cast<float>(number);
    }
    int VertexIndex(const Json::Value& value, int vertexCount, const std::string& where) const {
        const std::int64_t index = Integer(value, where);
        // Compared in 64 bits before the cast, since a number such as 4294967296 could otherwise
        // shrink to a valid-looking 0. With 100 vertices, 99 is accepted and 100 refused; with
        // none, no index is accepted.
        if (index < 0 || index >= vertexCount)
            Fail(where + " names vertex " + std::to_string(index) + " of " + std::to_string(vertexCount));
        return static_cast<int>(index);
    }

  private:
    std::string _file;
};

}  // namespace

std::shared_ptr<const UpdateableMeshBakedConnections> BakedConnectionsReader::Parse(std::string_view text,
                                                                                    const std::string& file) {
    const Document doc(file);
    Json::Value document;
    // Parser errors are rethrown with the file name in front. The deepest values this format needs
    // lie three levels down, in a slot inside "data" inside the object, so the depth limit leaves
    // room.
    try {
        document = Json::Parse(text, {.MaxDepth = 8, .MaxTextSize = 256 * 1024 * 1024});
    } catch (const std::exception& error) {
        doc.Fail(std::string("not JSON: ") + error.what());
    }
    if (!document.is_object()) doc.Fail("not an object");
    auto baked = std::make_shared<UpdateableMeshBakedConnections>();

    // Fail does not return, so the 0 after the comma is never used; it only gives the
    // conditional's second branch a type.
    const std::int64_t chunkSize = document.contains("chunkSize")
                                       ? doc.Integer(document["chunkSize"], "\"chunkSize\"")
                                       : (doc.Fail("\"chunkSize\" is missing"), 0);
    // The bounds are checked in 64 bits, which makes the later cast to int lossless.
    if (chunkSize < 1 || chunkSize > 1024)
        doc.Fail("\"chunkSize\" " + std::to_string(chunkSize) + " is not 1..1024");
    baked->chunkSize = static_cast<int>(chunkSize);

    const auto& joined = doc.Array(document, "joinedVertices");
    const int vertexCount = static_cast<int>(joined.size());
    for (std::size_t v = 0; v < joined.size(); ++v) {
        const std::string where = "joinedVertices " + std::to_string(v);
        JoinedVertices entry;
        if (!joined[v].is_null()) {
            if (!joined[v].is_array()) doc.Fail(where + " is neither a list nor null");
            // A null leaves the optional unset, while an empty list sets it to an empty vector, so
            // the two remain distinguishable.
            entry.vertices.emplace();
            for (const auto& other : joined[v])
                entry.vertices->push_back(doc.VertexIndex(other, vertexCount, where));
        }
        baked->joinedVertices.push_back(std::move(entry));
    }

    const auto& staticity = doc.Array(document, "verticesStaticity");
    if (static_cast<int>(staticity.size()) != vertexCount)
        doc.Fail("\"verticesStaticity\" has " + std::to_string(staticity.size()) + " entries for " +
                 std::to_string(vertexCount) + " vertices");
    for (std::size_t v = 0; v < staticity.size(); ++v) {
        const float s = doc.Number(staticity[v], "verticesStaticity " + std::to_string(v));
        // Number has already refused NaN, which would slip through both of these comparisons.
        if (s < 0 || s > 1) doc.Fail("verticesStaticity " + std::to_string(v) + " is not 0..1");
        baked->verticesStaticity.push_back(s);
    }

    const auto& data = doc.Array(document, "data");
    // Slots lie in one flat list, chunkSize of them per vertex: with a chunkSize of 4, vertex 2
    // owns slots 8 to 11. The product is taken in size_t so that it does not overflow an int.
    if (data.size() != static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(chunkSize))
        doc.Fail("\"data\" has " + std::to_string(data.size()) + " slots for " + std::to_string(vertexCount) +
                 " vertices of " + std::to_string(chunkSize));
    baked->data.reserve(data.size());
    for (std::size_t s = 0; s < data.size(); ++s) {
        const std::string where = "data slot " + std::to_string(s);
        const auto& slot = data[s];
        if (!slot.is_array() || slot.size() != 6)
            doc.Fail(where + " is not [isSetted, vertexIndex, distance, x, y, z]");
        VertexConnection connection;
        const std::int64_t set = doc.Integer(slot[0], where + " isSetted");
        if (set != 0 && set != 1) doc.Fail(where + " isSetted is not 0 or 1");
        connection.isSetted = static_cast<std::uint8_t>(set);
        // The index of an unset slot is neither read nor checked, so it may hold any filler.
        // Distance and offset must be valid numbers either way.
        if (set == 1) connection.vertexIndex = doc.VertexIndex(slot[1], vertexCount, where);
        connection.distance = doc.Number(slot[2], where + " distance");
        // glTF's right-handed x becomes the engine's left-handed -x.
        connection.offset = {-doc.Number(slot[3], where + " x"), doc.Number(slot[4], where + " y"),
                             doc.Number(slot[5], where + " z")};
        baked->data.push_back(connection);
    }
    return baked;
}

std::shared_ptr<const UpdateableMeshBakedConnections> BakedConnectionsReader::Load(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::FormatException(file.string() + ": cannot be read");
    // Stream-buffer iterators take each byte as it is, whereas formatted reading would skip
    // whitespace.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Parse(text, file.string());
}

// Parse can only compare the file with itself; this compares it with the mesh it is about to
// drive. The sign of chunkSize is tested before the cast, because a negative value would turn into
// a huge size_t.
void UpdateableMeshBakedConnections::CheckFits(int vertexCount, const std::string& meshName) const {
    const auto count = static_cast<std::size_t>(vertexCount);
    if (chunkSize < 0 || joinedVertices.size() != count || verticesStaticity.size() != count ||
        data.size() != count * static_cast<std::size_t>(chunkSize))
        throw System::ArgumentException("The baked connections (" + std::to_string(joinedVertices.size()) +
                                        " vertices) do not fit the mesh \"" + meshName + "\" of " +
                                        std::to_string(vertexCount) + " vertices");
    // Slots that are not set are passed over, since their index carries no meaning.
    for (const auto& slot : data)
        if (slot.isSetted == 1 && (slot.vertexIndex < 0 || slot.vertexIndex >= vertexCount))
            throw System::ArgumentException("The baked connections name vertex " +
                                            std::to_string(slot.vertexIndex) + " outside the mesh \"" +
                                            meshName + "\"");
    for (const auto& joined : joinedVertices)
        if (joined.vertices)
            for (int v : *joined.vertices)
                if (v < 0 || v >= vertexCount)
                    throw System::ArgumentException("The baked connections join vertex " + std::to_string(v) +
                                                    " outside the mesh \"" + meshName + "\"");
}

}  // namespace Game::Squishing
