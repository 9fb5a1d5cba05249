#version 300 es
// One colour, tinted by the vertex colours.
precision mediump float;

uniform vec4 _Color;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main() {
    fragColor = _Color * v_Color;
}
