in vec3 a_position;

void main() {
  gl_Position = u_viewProj * MODEL_MATRIX * vec4(a_position, 1.0);
}
