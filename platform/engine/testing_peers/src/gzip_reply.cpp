/*
 * Builds an HTTP reply whose body is compressed in memory with zlib in one pass, then passes the
 * packed bytes through Text and labels them with a Content-Encoding header.
 */
#include <zlib.h>

#include <stdexcept>

#include "testing_peers/loopback_http_server.h"

namespace Engine::Testing {

HttpReply HttpReply::Gzip(int status, std::string_view plain, std::string contentType) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer rather than a bare zlib stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    // deflateBound gives the worst-case size for these settings, so a single deflate call with
    // Z_FINISH has room to finish. The string is cut to the bytes really written afterwards.
    std::string packed(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    int code = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) throw std::runtime_error("zlib could not compress the body");

    HttpReply reply = Text(status, std::move(packed), std::move(contentType));
    reply.headers.emplace_back("Content-Encoding", "gzip");
    return reply;
}

}  // namespace Engine::Testing
