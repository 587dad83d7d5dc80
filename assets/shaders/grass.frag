in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef FERRO_DISSOLVE
in vec3 v_objectPos;
#endif
in float v_height;
out vec4 fragColor;

uniform vec4 _Color;
uniform vec4 _TipColor;
uniform sampler2D _MainTex;

void main() {
  vec4 albedo = mix(MATERIAL_COLOR, _TipColor, clamp(v_height, 0.0, 1.0)) * texture(_MainTex, v_uv);
  if (albedo.a < 0.5) discard;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = Shade(albedo.rgb, n, v_worldPos, 0.0);
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
