#version 300 es
// The texture tinted by the vertex colour, straight alpha (as sprites and the glyph atlas are).
precision mediump float;

uniform sampler2D _MainTex;
// Fragments at or below this alpha are dropped: a mask's graphic writes the stencil only where it
// shows, so its shape (not its rect) clips.
uniform float mooble_AlphaClip;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_Uv) * v_Color;
    if (fragColor.a <= mooble_AlphaClip) discard;
}
