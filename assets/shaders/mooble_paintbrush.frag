#version 300 es
// The paint brush: lays the segment from _Point1 to _Point2 (texture coordinates) in _Color over
// what was drawn before. Full strength within _Inner of the segment, fading out to _Outer; _Speed
// scales how much one pass covers. A segment at (-1, -1, -1) draws nothing.
precision highp float;

uniform sampler2D _SelfTexture2D;
uniform vec4 _Point1;
uniform vec4 _Point2;
uniform vec4 _Color;
uniform float _Inner;
uniform float _Outer;
uniform float _Speed;

in vec2 v_Uv;
out vec4 fragColor;

float DistanceToSegment(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float length2 = dot(ab, ab);
    float t = length2 > 0.0 ? clamp(dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return distance(p, a + t * ab);
}

void main() {
    vec4 before = texture(_SelfTexture2D, v_Uv);
    bool none = _Point1.z < -0.5 || _Point2.z < -0.5;
    float d = DistanceToSegment(v_Uv, _Point1.xy, _Point2.xy);
    float brush = 1.0 - smoothstep(_Inner, max(_Outer, _Inner + 1e-4), d);
    float cover = none ? 0.0 : clamp(brush * _Speed, 0.0, 1.0) * _Color.a;
    // Straight-alpha "over": the stroke on top of what was there.
    float alpha = cover + before.a * (1.0 - cover);
    vec3 rgb = alpha > 0.0 ? (_Color.rgb * cover + before.rgb * before.a * (1.0 - cover)) / alpha : vec3(0.0);
    fragColor = vec4(rgb, alpha);
}
