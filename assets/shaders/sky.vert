// One triangle over the whole target, with the view ray from the camera at each corner.
out vec2 v_uv;
out vec3 v_ray;

uniform mat4 u_invViewProj;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  // The far-plane point is projective in the screen position; its direction from the camera,
  // scaled by w, is linear, so it interpolates exactly across the triangle.
  vec4 far = u_invViewProj * vec4(p * 2.0 - 1.0, 1.0, 1.0);
  v_ray = (far.xyz - u_cameraPos * far.w) * sign(far.w);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
