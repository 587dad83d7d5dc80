in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in float v_radius;
in float v_text;
out vec4 fragColor;

uniform sampler2D u_texture;

void main() {
  // v_text: 0 an image, 1 glyphs (coverage in alpha), 2 a plain quad, drawn with either.
  vec4 t = texture(u_texture, v_uv);
  vec4 c = v_text > 1.5 ? v_color : (v_text > 0.5 ? vec4(v_color.rgb, v_color.a * t.a) : v_color * t);
  if (v_radius > 0.0) {
    float r = min(v_radius, min(v_half.x, v_half.y));
    vec2 q = abs(v_local) - (v_half - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = c;
}
