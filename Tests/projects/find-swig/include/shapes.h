/* A square whose side is set at construction and whose area is computed on demand. */
class Square
{
public:
  explicit Square(double side) : Side(side) {}
  double area() const { return this->Side * this->Side; }

private:
  double Side;
};
