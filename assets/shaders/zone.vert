in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
#ifdef FERRO_DISSOLVE
out vec3 v_objectPos;  // the dissolve noise follows the object
#endif

void main() {
  vec4 wp = MODEL_MATRIX * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = NORMAL_MATRIX * a_normal;
  v_uv = a_uv;
  PASS_INSTANCE_COLOR();
#ifdef FERRO_DISSOLVE
  v_objectPos = a_position;
#endif
  gl_Position = u_viewProj * wp;
}
