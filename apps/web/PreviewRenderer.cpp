/*
 * Draws a flat preview of a scene straight through OpenGL ES 3. Init builds the program and looks
 * up its uniforms once, and Render depends on both, so Init has to succeed first. Each Spinner
 * advances its own angle in Update and Render only reads it, so the triangles turn only while the
 * scene is being updated.
 */
#include "PreviewRenderer.h"

#include "engine/log/Log.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace varnock::web
{
void Spinner::Update()
{
    m_Angle += m_DegreesPerSecond * engine::Time::deltaTime();
}

namespace
{
// The corners come from gl_VertexID, so no vertex buffer is needed. Rotation happens before the
// division by the aspect, which keeps the triangle's shape on a wide viewport: at 90 degrees the
// top corner (0, 0.3) turns to (-0.3, 0), and an aspect of 2 then makes its x -0.15.
const char* kVertexShader = R"(#version 300 es
uniform float u_Angle;
uniform vec2 u_Offset;
uniform float u_Aspect;
out vec3 v_Color;
void main() {
    vec2 corners[3] = vec2[3](vec2(0.0, 0.5), vec2(-0.43, -0.25), vec2(0.43, -0.25));
    vec3 colors[3] = vec3[3](vec3(1.0, 0.35, 0.2), vec3(0.2, 0.8, 0.3), vec3(0.25, 0.4, 1.0));
    vec2 p = corners[gl_VertexID] * 0.6;
    float a = radians(u_Angle);
    p = vec2(p.x * cos(a) - p.y * sin(a), p.x * sin(a) + p.y * cos(a));
    gl_Position = vec4(p.x / u_Aspect + u_Offset.x, p.y + u_Offset.y, 0.0, 1.0);
    v_Color = colors[gl_VertexID];
})";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 v_Color;
out vec4 o_Color;
void main() { o_Color = vec4(v_Color, 1.0); })";

unsigned Compile(unsigned type, const char* source)
{
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        engine::Log::Error(std::string("Preview shader failed to compile: ") + log);
    }
    return shader;
}
} // namespace

bool PreviewRenderer::Init()
{
    m_Program = glCreateProgram();
    glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(m_Program);
    int ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        engine::Log::Error("Preview shader failed to link");
        return false;
    }
    m_AngleLocation = glGetUniformLocation(m_Program, "u_Angle");
    m_OffsetLocation = glGetUniformLocation(m_Program, "u_Offset");
    m_AspectLocation = glGetUniformLocation(m_Program, "u_Aspect");
    glGenVertexArrays(1, &m_VertexArray);
    return true;
}

void PreviewRenderer::Render(engine::Scene& scene)
{
    glViewport(0, 0, m_Width, m_Height);
    const float lift = m_Pressed ? 0.15f : 0.0f;
    // The lift takes blue exactly to its limit when pressed: 0.85 + 0.15 = 1.0.
    glClearColor(0.36f + lift, 0.62f + lift, 0.85f + lift, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<Spinner*> spinners;
    scene.FindObjectsOfType(spinners);
    glUseProgram(m_Program);
    glBindVertexArray(m_VertexArray);
    glUniform1f(m_AspectLocation, static_cast<float>(m_Width) / static_cast<float>(m_Height));
    for (Spinner* s : spinners)
    {
        // The position goes in as a clip-space offset with no camera: x = 1, y = 1 centres the
        // triangle on the viewport's top right corner, and z is ignored.
        const engine::Vector3 p = s->transform()->position();
        glUniform1f(m_AngleLocation, s->m_Angle);
        glUniform2f(m_OffsetLocation, p.x, p.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
}
} // namespace varnock::web
