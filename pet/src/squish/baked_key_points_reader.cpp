/*
 * Loads two kinds of baked JSON: blend frames for each listed vertex, and a map from key point
 * names to vertex indices. Both loaders give Checked a lambda that picks the values out of the
 * document. Checked has Read open and parse the file, runs the lambda, and turns standard
 * exceptions into a FormatException that starts with the path. The lambdas can therefore throw
 * short messages without naming the file.
 */
#include "pet/squish/baked_key_points_reader.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/exceptions.h"
#include "json/value.h"

namespace Game::Squishing::BakedKeyPointsReader {

namespace {

Json::Value Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::FormatException(file.string() + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        auto document = Json::Parse(text, {.MaxDepth = 8, .MaxTextSize = 64 * 1024 * 1024});
        // Thrown inside the try on purpose of the handler below: it gets the path prefix there,
        // just like a parser error.
        if (!document.is_object()) throw System::FormatException("not an object");
        return document;
    } catch (const std::exception& error) {
        throw System::FormatException(file.string() + ": " + error.what());
    }
}

// The file's space is glTF's: mirror x as the model loader does.
Engine::Vector3 Mirrored(const Json::Value& triple) {
    if (!triple.is_array() || triple.size() != 3)
        throw System::FormatException("a vector is not three numbers");
    Engine::Vector3 v{-triple[0].get<float>(), triple[1].get<float>(), triple[2].get<float>()};
    // Tested after the conversion to float, so the check covers the values that are actually
    // stored.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        throw System::FormatException("a vector is not finite");
    return v;
}

template <class F>
auto Checked(const std::filesystem::path& file, F read) {
    try {
        return read(Read(file));
    } catch (const System::FormatException& error) {
        const std::string what = error.what();
        // Errors from Read already begin with the path and pass through unchanged. A message such
        // as "a vector is not finite" comes from the lambda and gets the prefix below.
        if (what.starts_with(file.string())) throw;
        throw System::FormatException(file.string() + ": " + what);
    } catch (const std::exception& error) {
        throw System::FormatException(file.string() + ": " + error.what());
    }
}

}  // namespace

std::shared_ptr<const UpdateableMeshBakedKeyPoints> Load(const std::filesystem::path& file) {
    return Checked(file, [](const Json::Value& document) {
        auto baked = std::make_shared<UpdateableMeshBakedKeyPoints>();
        for (const auto& entry : document.at("verticesBlends")) {
            VertexBlends blends;
            blends.vertexIndex = entry.at("vertexIndex").get<int>();
            for (const auto& shape : entry.at("data")) {
                VertexBlendData data;
                data.framesCount = shape.at("framesCount").get<int>();
                for (const auto& delta : shape.at("vertexFrames"))
                    data.vertexFrames.push_back(Mirrored(delta));
                for (const auto& delta : shape.at("normalFrames"))
                    data.normalFrames.push_back(Mirrored(delta));
                // The lists may be longer than framesCount but not shorter: a count of 3 with 2
                // normal frames is refused, with 4 it is accepted. The sizes are cast to int so
                // that the comparison is signed.
                if (data.framesCount < 0 || static_cast<int>(data.vertexFrames.size()) < data.framesCount ||
                    static_cast<int>(data.normalFrames.size()) < data.framesCount)
                    throw System::FormatException("vertex " + std::to_string(blends.vertexIndex) +
                                                  " has fewer frames than its \"framesCount\"");
                blends.data.push_back(std::move(data));
            }
            baked->verticesBlends.push_back(std::move(blends));
        }
        return std::shared_ptr<const UpdateableMeshBakedKeyPoints>(std::move(baked));
    });
}

// When a name occurs twice, the later index replaces the earlier one. Indices are not compared
// with any mesh here.
std::map<std::string, int> LoadKeyPointVertices(const std::filesystem::path& file) {
    return Checked(file, [](const Json::Value& document) {
        std::map<std::string, int> vertices;
        for (const auto& point : document.at("keyPoints"))
            vertices[point.at("name").get<std::string>()] = point.at("vertexIndex").get<int>();
        return vertices;
    });
}

}  // namespace Game::Squishing::BakedKeyPointsReader
