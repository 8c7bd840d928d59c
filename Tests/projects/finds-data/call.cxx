/*
 * Generates an XML-RPC call and parses a fixed response, all in memory with no server involved. It
 * prints "call" and 42 when both directions work.
 */
#include <xmlrpc-c/base.hpp>
#include <xmlrpc-c/xml.hpp>
#include <cstdio>
#include <string>

// The XML of a call, and the reply parsed back.
int main()
{
  xmlrpc_c::paramList params;
  params.add(xmlrpc_c::value_int(6));
  params.add(xmlrpc_c::value_int(7));
  std::string xml;
  xmlrpc_c::xml::generateCall("times", params, &xml);
  // Holds either a result or a fault; getResult below is valid only for a result.
  xmlrpc_c::rpcOutcome outcome;
  xmlrpc_c::xml::parseResponse(
      "<?xml version=\"1.0\"?><methodResponse><params><param><value><int>42"
      "</int></value></param></params></methodResponse>", &outcome);
  // If the method name is absent, the whole XML is printed instead, showing what was generated.
  std::printf("xmlrpc %s %d\n",
              xml.find("<methodName>times</methodName>") != std::string::npos
                  ? "call" : xml.c_str(),
              int(xmlrpc_c::value_int(outcome.getResult())));
  return 0;
}
