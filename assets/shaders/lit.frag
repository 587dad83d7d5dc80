in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef FERRO_DISSOLVE
in vec3 v_objectPos;
#endif
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;

void main() {
  vec4 albedo = _Color * texture(_MainTex, v_uv);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = Shade(albedo.rgb, n, v_worldPos, _Glossiness);
  c = ApplyDissolve(c, DISSOLVE_POS);
  fragColor = vec4(ApplyFog(c, v_worldPos), albedo.a);
}
