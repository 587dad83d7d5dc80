// World-space text: coverage from the glyph atlas in alpha.
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef FERRO_DISSOLVE
in vec3 v_objectPos;
#endif
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;

void main() {
  float a = texture(_MainTex, v_uv).a * _Color.a;
  if (a < 0.01) discard;
  fragColor = vec4(ApplyFog(_Color.rgb, v_worldPos), a);
}
