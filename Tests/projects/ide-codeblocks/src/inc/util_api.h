/* the public interface of util */
int util(void);
