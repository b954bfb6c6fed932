/*
 * Builds the shader pair and feeds it the values of a draw. The vertex shader moves positions into
 * GL's clip space, by the matrix or, for pre-transformed vertices, from pixels and the viewport;
 * the fragment shader combines texture and vertex colour and applies the alpha test. Create
 * compiles and links, the constructor looks up the uniform locations once, and Use sends a full
 * set of values, so nothing carries over from the draw before.
 */
#include "platform/gpu/GpuProgram.h"

#include "platform/gpu/GlApi.h"

namespace platform {
namespace {

// Window position of a device pixel p is p + 0.5 and row 0 of the target is the top row; clip depth 0..w
// becomes GL's -w..w.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texturePosition;
uniform mat4 matrix;
uniform bool pretransformed;
uniform vec4 viewport;
out vec4 vertexColour;
out vec2 vertexTexture;
void main() {
    vec4 clip;
    if (pretransformed) {
        float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
        vec2 ndc = (position.xy - viewport.xy + 0.5) / viewport.zw * 2.0 - 1.0;
        clip = vec4(ndc, position.z * 2.0 - 1.0, 1.0) * w;
    } else {
        vec4 c = matrix * vec4(position.xyz, 1.0);
        clip = vec4(c.x + c.w / viewport.z, c.w / viewport.w - c.y, 2.0 * c.z - c.w, c.w);
    }
    gl_Position = clip;
    vertexColour = colour;
    vertexTexture = texturePosition;
}
)";

// The alpha test rounds alpha back to a byte before comparing: a stored 127 gives 127 again, which
// reference 128 drops and reference 127 keeps. Reference 0 drops nothing. Without a texture the
// texel is white, so modulation leaves the vertex colour as it is.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vertexColour;
in vec2 vertexTexture;
uniform sampler2D image;
uniform bool textured;
uniform bool modulate;
uniform bool alphaTest;
uniform float alphaReference;
out vec4 result;
void main() {
    vec4 texel = textured ? texture(image, vertexTexture) : vec4(1.0);
    // Stage 0's alpha operation stays at the device default, the texture's alpha alone; a stage without a
    // texture passes the vertex alpha on.
    vec4 c = vec4(modulate ? texel.rgb * vertexColour.rgb : texel.rgb, textured ? texel.a : vertexColour.a);
    if (alphaTest && floor(c.a * 255.0 + 0.5) < alphaReference) {
        discard;
    }
    result = c;
}
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Returns 0 on failure, a name GL never gives a shader, so Create can test for it.
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GpuProgram> GpuProgram::Create() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on success and failure alike. GL ignores the name 0, and a shader attached to a linked
    // program is only marked and lives on until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program ? std::unique_ptr<GpuProgram>(new GpuProgram(program)) : nullptr;
}

// A uniform GL does not find gets location -1, and setting that location does nothing.
GpuProgram::GpuProgram(unsigned name)
    : name_(name), matrix_(glGetUniformLocation(name, "matrix")),
      pretransformed_(glGetUniformLocation(name, "pretransformed")),
      viewport_(glGetUniformLocation(name, "viewport")), textured_(glGetUniformLocation(name, "textured")),
      modulate_(glGetUniformLocation(name, "modulate")), alphaTest_(glGetUniformLocation(name, "alphaTest")),
      alphaReference_(glGetUniformLocation(name, "alphaReference")),
      texture_(glGetUniformLocation(name, "image")) {}

GpuProgram::~GpuProgram() {
    // Needs the GL context to be current still.
    glDeleteProgram(name_);
}

void GpuProgram::Use(const Uniforms& uniforms) const {
    // The glUniform calls below act on the current program, so this comes first.
    glUseProgram(name_);
    // The row-major matrix read column by column is its transpose, so GLSL's M v is the row vector's v M.
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, uniforms.matrix);
    glUniform1i(pretransformed_, uniforms.pretransformed ? 1 : 0);
    // The shader derives its half-pixel shift from the viewport size: at x 0 and width 640, pixel
    // 0 becomes 0.5 / 640 * 2 - 1 = -0.9984, which GL maps to window position 0.5.
    glUniform4f(viewport_, uniforms.viewportX, uniforms.viewportY, uniforms.viewportWidth,
                uniforms.viewportHeight);
    glUniform1i(textured_, uniforms.textured ? 1 : 0);
    glUniform1i(modulate_, uniforms.modulate ? 1 : 0);
    glUniform1i(alphaTest_, uniforms.alphaTest ? 1 : 0);
    glUniform1f(alphaReference_, uniforms.alphaReference);
    // The sampler reads texture unit 0, the unit GpuDevice makes active when it binds a texture
    // for drawing.
    glUniform1i(texture_, 0);
}

} // namespace platform
