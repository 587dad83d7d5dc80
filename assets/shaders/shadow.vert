in vec3 a_position;

void main() {
  gl_Position = u_viewProj * u_model * vec4(a_position, 1.0);
}
