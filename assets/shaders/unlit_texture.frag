#version 300 es
// The main texture, tinted by the colour and the vertex colours.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_Uv) * _Color * v_Color;
}
