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
#ifdef FERRO_NO_TEXTURE
  vec4 c = MATERIAL_COLOR;
#else
  vec4 c = MATERIAL_COLOR * texture(_MainTex, v_uv);
#endif
  vec3 rgb = ApplyDissolve(c.rgb, DISSOLVE_POS);
  fragColor = vec4(ApplyFog(rgb, v_worldPos), c.a);
}
