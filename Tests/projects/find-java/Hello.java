public class Hello {
  static {
    System.loadLibrary("hello");
  }

  private static native int add(int a, int b);

  public static void main(String[] args) {
    System.out.println("3 + 4 = " + add(3, 4));
  }
}
