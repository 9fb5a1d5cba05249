#version 300 es
// A part the child paints: the paint over the part's own look (_MainTex), inside the mask
// (_MaskTex, by its alpha). With _Fill 1 the paint is _Color over the whole mask (the finished
// look, and the guide of where to paint); with _Fill 0 it is the strokes of _DrawTex.
precision mediump float;

uniform sampler2D _MainTex;
uniform sampler2D _DrawTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform int _Fill;
uniform vec4 mooble_LightDirection;
uniform vec4 mooble_LightColor;

in vec2 v_Uv;
in vec2 v_PaintUv;
in vec4 v_Color;
in vec3 v_Normal;
out vec4 fragColor;

void main() {
    vec4 base = texture(_MainTex, v_Uv) * v_Color;
    float mask = texture(_MaskTex, v_PaintUv).a;
    vec4 strokes = texture(_DrawTex, v_PaintUv);
    vec4 paint = _Fill != 0 ? vec4(_Color.rgb, _Color.a) : strokes;
    float cover = paint.a * mask;
    vec3 rgb = mix(base.rgb, paint.rgb, cover);
    // A soft light so the paint sits on the body rather than on the screen.
    vec3 light = mooble_LightColor.rgb;
    float lit = dot(light, vec3(1.0)) > 0.0001 ? 0.75 + 0.25 * max(dot(normalize(v_Normal), normalize(mooble_LightDirection.xyz)), 0.0) : 1.0;
    fragColor = vec4(rgb * lit, max(base.a, cover));
}
