// A linked GL program from GLES 3.0-subset sources. The sources carry no #version line: this
// class adds the one the running context wants (desktop 3.3 core or ES 3.0), which is the only
// difference between the two. Needs a current context.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ProgramBinaryCache;

class ShaderProgram {
public:
    // Nothing, and `error` with the compiler's log, when a stage does not compile or link. With a
    // cache, made from the binary it keeps for `name` when that is still good, and kept in it
    // when compiled.
    static std::unique_ptr<ShaderProgram> Create(std::string_view name, std::string_view vertex,
                                                 std::string_view fragment, ProgramBinaryCache* cache,
                                                 std::string* error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // -1 for a uniform the compiler removed; GL ignores writes to -1.
    int Uniform(const char* name) const;

private:
    explicit ShaderProgram(unsigned id) : id(id) {}
    unsigned id;
    // Looked up by the name as given, without making a string of it each call.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> uniforms;
};

}  // namespace engine
