/*
 * Simulates one second of free fall in Bullet and reports whether the sphere dropped more than 4
 * units. The world keeps pointers to the objects passed to its constructor, so they are declared
 * before it and outlive it.
 */
#include <btBulletDynamicsCommon.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <cstdio>

// A sphere falls for a second, in a world that soft bodies may join.
int main()
{
  btSoftBodyRigidBodyCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver,
                                &configuration);
  world.setGravity(btVector3(0, -10, 0));
  btSphereShape shape(1);
  btDefaultMotionState motion;
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &shape));
  world.addRigidBody(&body);
  // Each call advances exactly one fixed step of 1/60 s. Falling for 1 s at 10 units per second
  // squared covers about 5 units, so the limit of -4 leaves a margin.
  for (int step = 0; step < 60; ++step)
    world.stepSimulation(1.0 / 60, 1, 1.0 / 60);
  std::printf("bullet %d fell %s\n", btGetVersion(),
              body.getCenterOfMassPosition().getY() < -4 ? "yes" : "no");
  // The body is destroyed before the world, so the world must let go of it first.
  world.removeRigidBody(&body);
  return 0;
}
