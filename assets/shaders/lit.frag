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
// Metres per texture repeat, projected along the surface's main axis; 0 uses the mesh's own
// coordinates. Stretched boxes (floors, walls) keep an even tile this way.
uniform float _WorldTiling;

vec2 SurfaceUV(vec3 n) {
  if (_WorldTiling <= 0.0) return v_uv;
  vec3 a = abs(n);
  vec2 p = a.y >= a.x && a.y >= a.z ? v_worldPos.xz : (a.x >= a.z ? v_worldPos.zy : v_worldPos.xy);
  return p / _WorldTiling;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
#ifdef FERRO_NO_TEXTURE
  vec4 albedo = MATERIAL_COLOR;
#else
  vec4 albedo = MATERIAL_COLOR * texture(_MainTex, SurfaceUV(n));
#endif
  vec3 c = Shade(albedo.rgb, n, v_worldPos, _Glossiness);
  c = ApplyDissolve(c, DISSOLVE_POS);
  fragColor = vec4(ApplyFog(c, v_worldPos), albedo.a);
}
